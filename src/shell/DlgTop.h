#pragma once
// The top screen: the engineer picks the main path or the response-spectrum path.
#include "document/DocumentHost.h"

class QWidget;

TopScreenResult RunTopScreen(QWidget* parent = nullptr);
