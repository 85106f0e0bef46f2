#pragma once
// The whole runtime layer in one include.
#include "platform/rtl/component.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/formats.h"
#include "platform/rtl/settings.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/variant.h"
