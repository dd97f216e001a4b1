#pragma once
// All form models at once: the form, the controls, menus, control arrays, the data control
// and the data grid.
#include "platform/colors.h"
#include "platform/forms/control.h"
#include "platform/forms/control_array.h"
#include "platform/forms/controls.h"
#include "platform/forms/data_control.h"
#include "platform/forms/data_grid.h"
#include "platform/forms/event.h"
#include "platform/forms/form.h"
#include "platform/forms/menu.h"
