#pragma once
// A placeholder of the scene with no behaviour; distinct from the framework's presenter base.
#include "engine/component.h"

class Presenter : public engine::Component {};
