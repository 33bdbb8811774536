#include "framework/ToastHolder.h"
