/* A PagesFont record with two data bytes and some values above 255. */
const uint8_t D[] = { 1, 2 };
const PagesFont P = { D, 0, 0, 300, 250, 255, 255, 0, 0 };
