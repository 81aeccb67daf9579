// A program that does nothing but carry the manager's version block.
int main() {
    return 0;
}
