#include "platform/rtl/strings.h"
