// Every fixed size of the reader in one place. Tables are global arrays of
// these sizes; nothing grows while a page is built or painted.
#pragma once
#include <cstdint>

#include "platform/EngineMessage.h"  // EngineMessageSize lives with the message box

namespace Limits {
constexpr int ParagraphCount = 713;           // paragraphs 0..712, pages 1..713
constexpr int ChunkCount = 8;                 // word chunks of the paragraph store
constexpr int PoolLimit = 65536;              // a chunk's pool stays below this (16-bit offsets)
constexpr int ItemCount = 179;                // item table rows
constexpr int ItemStateSize = ItemCount * 2;  // two mutable bytes per item
constexpr int PictureCount = 165;             // picture table rows
constexpr int SoundCount = 39;                // sound table rows
constexpr int RestartPointCount = 9;          // restart points 0..8
constexpr int StateIndexCount = 256;          // states or pictures one state byte can index
// A text of the book information (title, author, copyright, contact, support,
// web site, extra credits): the credits screen shows six of them, and the
// About screen three, within one page's text pool.
constexpr int BookInfoTextChars = 1000;
// A name the readers and packages go by (window class, state file, program,
// package, web keys): short enough for every file system and for the window
// class, whose bound is 255.
constexpr int BookNameChars = 64;

constexpr int PageTextSize = 6420;       // page text buffer: 6419 characters and a NUL
constexpr int PagePoolSize = 6820;       // display-list text pool
constexpr int DisplayListSize = 400;     // display-list entries
constexpr int WordBufferChars = 300;     // text run gathered by the tokenizer
constexpr int WordFlushChars = 150;      // past this many, the next space ends the run
constexpr int CommandBufferChars = 400;  // text of one command

constexpr int ChoiceTableSize = 100;  // choice records per page
constexpr int LabelSize = 100;        // quoted label buffer: 99 characters and a NUL
constexpr int AnswerSize = 20;        // accepted answer: 19 characters and a NUL
constexpr int LuckDraws = 20;         // a luck choice draws 1 to this
constexpr int EvalStackSize = 10;     // each condition-evaluator stack
constexpr int ConditionTerms = 100;   // tests and groups of one condition, as the tools read it

constexpr int ControlTableSize = 100;  // answer boxes, and buttons, per page
constexpr int ButtonLabelSize = 200;   // button label: 199 characters and a NUL
constexpr int TypedAnswerSize = 200;   // text read from a submitted answer box

constexpr int LineBufferSize = 500;    // output of line fitting
constexpr int PendingLineSize = 10;    // entries waiting on the current line
constexpr int LineTextPoolSize = 200;  // characters of the pending line's text

constexpr int StateFileSize = 6844;  // the state file and its memory image
constexpr uint32_t StateFileVersion = 203;
}  // namespace Limits
