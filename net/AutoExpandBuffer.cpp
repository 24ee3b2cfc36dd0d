#include "net/AutoExpandBuffer.h"

// The two sizes in use: 512 for container caches, socket queues and the
// encoder's scratch, 4096 for the outgoing packet path.
template class CAutoExpandBuffer<512>;
template class CAutoExpandBuffer<4096>;
