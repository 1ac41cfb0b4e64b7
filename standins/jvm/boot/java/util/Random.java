package java.util;

// The linear congruential generator: a 48-bit seed in a long field.
public class Random {
    private static final long multiplier = 0x5DEECE66DL;
    private static final long mask = (1L << 48) - 1;
    private long seed;

    public Random(long seed) { this.seed = (seed ^ multiplier) & mask; }

    protected synchronized int next(int bits) {
        seed = (seed * multiplier + 0xBL) & mask;
        return (int) (seed >>> (48 - bits));
    }

    public int nextInt() { return next(32); }
    public boolean nextBoolean() { return next(1) != 0; }
}
