// Integer arithmetic: greatest common divisors, a prime count by trial
// division, modular powers in longs, shifts and masks, checked at the end
// against a running hash.
public class Arith {
    static int gcd(int a, int b) {
        while (b != 0) {
            int t = a % b;
            a = b;
            b = t;
        }
        return a;
    }

    static boolean prime(int n) {
        if (n < 2) return false;
        for (int d = 2; d * d <= n; d++)
            if (n % d == 0) return false;
        return true;
    }

    static long powMod(long base, int exp, long mod) {
        long result = 1;
        base %= mod;
        while (exp > 0) {
            if ((exp & 1) != 0) result = result * base % mod;
            base = base * base % mod;
            exp >>= 1;
        }
        return result;
    }

    public static void main(String[] args) {
        int n = args.length > 0 ? Integer.parseInt(args[0]) : 2000;
        int hash = 17, primes = 0;
        long powers = 0;
        for (int i = 1; i <= n; i++) {
            hash = hash * 31 + gcd(i * 7, n - i + 13);
            if (prime(i)) primes++;
            powers += powMod(i, i % 61 + 3, 1000003);
            hash ^= (i << 3) | (i >>> 2);
            hash += Integer.bitCount(i) - Integer.numberOfTrailingZeros(i | 0x100);
        }
        System.out.println("primes " + primes + " powers " + powers + " hash " + hash);
        System.out.println("min " + Math.min(hash, primes) + " abs " + Math.abs(hash % 1000) + " div " + (-7 / 2) + " rem " + (-7 % 2));
    }
}
