/* The plain program of semplice.c with unbuffered standard output: every
 * prompt and every line of the report is written the moment it is printed. */
#define SENZA_BUFFER
#include "semplice.c"
