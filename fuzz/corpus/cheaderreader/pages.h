/* A PagesFont record over the arrays D, W and O. */
const uint8_t D[] = { 0x7E, 0x11, 0x11, 0x11, 0x7E, 0x5F };
const uint8_t W[] = { 5, 1 };
const uint16_t O[] = { 0, 5 };
const PagesFont P = { D, W, O, 2, 65, 5, 7, 7, 1 };
