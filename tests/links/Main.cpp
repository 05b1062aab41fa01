// Linked with the whole of one layer and, as usual, the layers below it: the
// link fails when the layer calls into a layer above it.
int main() { return 0; }
