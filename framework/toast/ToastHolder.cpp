#include "framework/toast/ToastHolder.h"
