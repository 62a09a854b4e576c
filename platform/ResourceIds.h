/* Every resource and command id of the reader, in one place: the resource
   script, the reader's code, the asset generator and the test driver all
   include it. The resource compiler's preprocessor reads it as C with
   RC_INVOKED defined, so it sees only the plain defines of the menu it
   builds; the rest is C++ and each number is written once. */
#ifndef TSY_PLATFORM_RESOURCE_IDS_H
#define TSY_PLATFORM_RESOURCE_IDS_H

/* The menu's commands, for the resource script. */
#define TSY_CMD_START_AGAIN 500
#define TSY_CMD_INFORMATION 501
#define TSY_CMD_RESTART 502
#define TSY_CMD_OBJECTIVE 503
#define TSY_CMD_SOUNDS 504
#define TSY_CMD_HINTS 506
#define TSY_CMD_ABOUT 507
#define TSY_CMD_CREDITS 508
#define TSY_CMD_EXIT 509

#ifndef RC_INVOKED
#include <cstdint>

// WM_COMMAND ids: the menu, the icon-bar buttons (Information and Restart
// share the menu's ids), the Sounds screen, and the bases of the page's controls.
namespace CommandId {
constexpr uint16_t StartAgain = TSY_CMD_START_AGAIN, Information = TSY_CMD_INFORMATION, Restart = TSY_CMD_RESTART,
                   Objective = TSY_CMD_OBJECTIVE, Sounds = TSY_CMD_SOUNDS, Hints = TSY_CMD_HINTS, About = TSY_CMD_ABOUT,
                   Credits = TSY_CMD_CREDITS, Exit = TSY_CMD_EXIT;
constexpr uint16_t Return = 510, Next = 511, Prev = 512, Help = 513;
constexpr uint16_t SoundCheckBox = 518, SoundsOk = 519;
constexpr uint16_t FirstAnswerBox = 4000;     // + the answer box's index on the page
constexpr uint16_t FirstChoice = 5000;        // + the button's index on the page
constexpr uint16_t AnswerSubmitted = 0x0501;  // notification code of Enter, Tab or a full box
}  // namespace CommandId

// BITMAP resources: the opening picture, the icon-bar faces (the last three
// are the greyed forms of Return, Prev and Next), and the book's pictures.
namespace BitmapId {
constexpr uint16_t OpeningPicture = 1100;
constexpr uint16_t Restart = 1107, Information = 1108, Return = 1109, Prev = 1110, Next = 1111, Help = 1112,
                   ReturnGreyed = 1113, PrevGreyed = 1114, NextGreyed = 1115;
constexpr uint16_t FirstIconBar = Restart, LastIconBar = NextGreyed;
constexpr uint16_t FirstPicture = 1701;  // the book's pictures count up from here
}  // namespace BitmapId

namespace IconId {
constexpr uint16_t Program = 420;
}  // namespace IconId

// Pages of every book with a fixed role; the menu opens 3 to 7 as side pages.
namespace FixedPage {
constexpr int16_t Beginning = 2, Restart = 3, Objective = 4, Credits = 5, Information = 6, Hints = 7;
}  // namespace FixedPage
#endif /* RC_INVOKED */

#endif /* TSY_PLATFORM_RESOURCE_IDS_H */
