#pragma once
#include <Adafruit_GFX.h>

const uint8_t TinyBitmaps[] PROGMEM = {
  0xE8, 0x20,