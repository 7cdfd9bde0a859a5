// Not part of any program: compiled by the test tv_optimiser_warnings with the flags of this build,
// which must warn of both faults below. The warnings come only from the optimiser; the test shows
// that the build's optimisation level and sanitizers still let them through (so -Werror stops a
// real case in the sources).

struct Node {
    int value;
    Node* next;
};

// Uninitialised when p_count <= 3: -Wmaybe-uninitialized.
int uninitialised_when_small(int p_count) {
    int result;
    if (p_count > 3)
        result = p_count * 2;
    return result + 1;
}

// Null when the value is small: -Wnull-dereference.
int null_when_small(Node* p_node) {
    Node* chosen = nullptr;
    if (p_node->value > 2)
        chosen = p_node;
    return chosen->value;
}
