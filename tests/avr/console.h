/* What both font dumps share: the console simavr shows on its standard error
 * stream (one byte at a time to GPIOR0, each line ended by '\r'), and the
 * end of the program. Needs -Wl,--undefined=_mmcu,--section-start=.mmcu=0x910000
 * for simavr to find the console register. */
#include <avr/interrupt.h>
#include <avr/io.h>
#include <avr/sleep.h>
#include <stdint.h>

#include <avr/avr_mcu_section.h>

AVR_MCU(F_CPU, "atmega328p");
AVR_MCU_SIMAVR_CONSOLE(&GPIOR0);

static void put(char c)
{
    GPIOR0 = (uint8_t)c;
}

/* Not every firmware prints numbers. */
__attribute__((unused)) static void putNumber(int16_t n)
{
    char digits[6];
    uint8_t count = 0;
    if (n < 0) {
        put('-');
        n = (int16_t)-n;
    }
    do {
        digits[count++] = (char)('0' + n % 10);
        n = (int16_t)(n / 10);
    } while (n > 0);
    while (count > 0)
        put(digits[--count]);
}

static void endLine(void)
{
    put('\r');
}

/* The simulation ends where the firmware sleeps with interrupts off. */
static void stop(void)
{
    cli();
    sleep_enable();
    sleep_cpu();
}
