// Command dispatch: one letter, one handler.
#pragma once
#include <cstdint>

// Runs the command in CommandText(); only E, O, o and u can return false.
uint8_t ExecuteCommand();
void PlaySoundEffect(int16_t sound);
void StopSoundEffect();
