#include "base/Laufzeitfehler.h"

#include "base/Texte.h"

#include <utility>

QString LaufzeitFehlerText(int nummer) {
    static constexpr std::pair<int, int> kTexte[] = {{5, 415},  {6, 416},  {7, 417},  {9, 418},
                                                     {13, 419}, {53, 420}, {57, 421}, {61, 422},
                                                     {62, 423}, {75, 424}, {76, 425}, {380, 426}};
    for (const auto& [n, text] : kTexte) {
        if (n == nummer) {
            return LadeText(text);
        }
    }
    return {};
}
