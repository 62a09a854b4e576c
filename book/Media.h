// Book information, the picture table and the sound table.
#pragma once
#include <cstdint>

bool IsPicture(int32_t picture);
bool IsSound(int32_t sound);
// Resource id of a picture; 0 (no resource) for an index outside the table.
uint16_t PictureResourceId(int32_t picture);
// What the picture of a bitmap resource shows, in words; nullptr when no
// picture of the table has that resource or its row names nothing.
const char* PictureSubject(uint16_t resourceId);
// WAVE resource name of a sound; nullptr for an index outside the table.
const char* SoundName(int32_t sound);
