/*
 * Fills one integer into a text: "pp%d.png" with 12 gives "pp12.png".
 */
#include "Db/SqlText.h"

namespace SqlText {

std::string fill(const char* text, int value) {
    std::string result(text);
    size_t at = result.find("%d");
    if (at != std::string::npos) result.replace(at, 2, std::to_string(value));
    return result;
}

}  // namespace SqlText
