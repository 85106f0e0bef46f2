#include "platform/rtl/component.h"
