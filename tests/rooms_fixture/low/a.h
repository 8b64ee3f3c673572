#pragma once

#include "core/high/b.h"
