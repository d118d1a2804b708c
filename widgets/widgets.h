// The tool widgets: the floating tool window, the picker grid built on it, and the status bar.
#pragma once
#include "widgets/hoverframe.h"
#include "widgets/infostrip.h"
#include "widgets/picker.h"
