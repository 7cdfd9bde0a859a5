// Rows of values stored in a section named like their field, the common shape of the key tables.
#pragma once

#include "settings/config_io.h"

// TV_SECTION_KEY(Bool, View3D, Hint3DActive, "active", true): the field View3D.Hint3DActive,
// stored in the section "Hint3DActive" under the value name "active".
#define TV_SECTION_KEY(Kind, Group, Field, ValueName, Default)                                               \
    TV_CONFIG_KEY_##Kind(#Field, ValueName, Default, TV_CONFIG_FIELD(Group.Field))

// The same under the value name "Value".
#define TV_VALUE_KEY(Kind, Group, Field, Default) TV_SECTION_KEY(Kind, Group, Field, "Value", Default)
