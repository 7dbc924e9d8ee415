#pragma once

struct DisplayList;
struct GroupingScratch;

// Reorders a widget's items so that items drawn with the same GC values
// (the kind of request, its line width or font, and whether it is clipped)
// follow each other, and playing them sends fewer GC changes. An item is
// moved before another only where the two can touch no pixel in common
// (`items_intersect`), so the list draws the same pixels; a card moves past
// nothing and nothing past it, and the last item stays last. The order
// depends on the items' shapes and places alone, not on their colours: an
// item that only changes colour keeps its index, so comparing two frames'
// lists item by item still pairs like with like. The scratch is the caller's,
// kept from one list to the next.
void group_by_gc_values(DisplayList& list, GroupingScratch& scratch);
