#include "GameApplication.h"
