#include "platform/rtl/variant.h"
