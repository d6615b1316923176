/* Another program using the installed library: its header, its pkg-config flags and a call. */
#include <dxlink32.h>
#include <stdio.h>

int main(void) {
    char text[256] = {0};
    GetErrorMessageRet(-10 + DXLINK32_LANG_ENGLISH, text);
    printf("%d %s\n", GetVersionNumber(), text);
    return GetVersionNumber() > 0 ? 0 : 1;
}
