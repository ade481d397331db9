#ifndef HEAPUSE_H
#define HEAPUSE_H

// How the client's heap is kept. The client builds its windows once and then keeps them, while a
// few network threads handle replies; memory is what the client saves here, not allocation speed.
namespace HeapUse {

// Every thread allocates from the one heap, where the C library would give each network thread a
// heap of its own. The threshold above which blocks are mapped apart is left to the C library: fixed
// low, every picture of a movie frame or a repaint would be mapped afresh and fault its pages in.
// Called once, before the network threads start.
void keepCompact();

} // namespace HeapUse

#endif // HEAPUSE_H
