#include "DemoSession.h"

std::string demoSessionScript() {
    return "# intro\n"
           "wait 0.5\n"
           "shot 01-intro.png\n"
           "wait 5\n"
           "shot 02-title.png\n";
}
