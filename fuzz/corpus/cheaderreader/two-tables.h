/* Sample tables and no fonts: two byte arrays in one declaration, then ints. */
const uint8_t a[] = { 1, 2, 3 }, b[5] = { 4 };
const int c[] = { -1, 300, 70000 };
