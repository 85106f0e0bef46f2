#include "platform/rtl/currency.h"
