#include "platform/locale_texts.h"
