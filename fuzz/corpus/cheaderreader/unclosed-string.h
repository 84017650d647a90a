const char *s = "never ends
const uint8_t t[] = { 1 };
