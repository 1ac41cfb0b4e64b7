// What the rest of the part model may use of the part classes.
#pragma once
