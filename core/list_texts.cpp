#include "core/list_texts.h"
