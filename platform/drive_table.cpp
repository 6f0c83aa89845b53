#include "platform/drive_table.h"
