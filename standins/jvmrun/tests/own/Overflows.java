// A recursion that fills the stack and is never caught: the uncaught error
// names the recursing method and its line in its newest frame.
public class Overflows {
    static int down(int n) {
        return down(n + 1) + 1;
    }

    public static void main(String[] args) {
        down(0);
    }
}
