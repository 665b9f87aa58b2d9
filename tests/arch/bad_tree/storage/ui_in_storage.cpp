// Deliberately misplaced: a storage file that reaches up into the interface layer.
#include "ui/kit/page.h"
