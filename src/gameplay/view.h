#pragma once
// A placeholder of the scene with no behaviour; distinct from the framework's view base.
#include "engine/component.h"

class View : public engine::Component {};
