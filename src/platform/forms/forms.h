#pragma once
// All form models at once: the form, the controls, menus, control arrays, the data control,
// the data grid, the flex grid and the status bar.
#include "platform/colors.h"
#include "platform/forms/control.h"
#include "platform/forms/control_array.h"
#include "platform/forms/controls.h"
#include "platform/forms/data_control.h"
#include "platform/forms/data_grid.h"
#include "platform/forms/event.h"
#include "platform/forms/flex_grid.h"
#include "platform/forms/form.h"
#include "platform/forms/menu.h"
#include "platform/forms/status_bar.h"
