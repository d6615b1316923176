#pragma once

// Descriptions of the runtime error numbers that file, settings and job-list
// errors report ("Error 76: Path not found"), in the program's language.

#include <QString>

// The description of error `nummer` (5, 6, 7, 9, 13, 53, 57, 61, 62, 75, 76,
// 380); empty for any other number.
QString LaufzeitFehlerText(int nummer);
