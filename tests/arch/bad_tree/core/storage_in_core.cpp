// Deliberately misplaced: a core file that reaches up into storage.
#include "storage/backend.h"
