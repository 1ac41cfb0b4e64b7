// The messages of the machine's own exceptions as a program reads them: index
// errors of loads and stores of every element width, negative sizes of plain
// and nested arrays, native methods nobody bound, an abstract method called on
// a class compiled when it was not abstract yet (the build replaces
// FaultShape by corpus/later/FaultShape.java). Each method runs often enough
// to be compiled by every policy; the first and last rounds print.
abstract class FaultShape {
    int area() { return 0; }
}

class FaultSquare extends FaultShape {
}

public class FaultTexts {
    static int load(int[] a, int i) { return a[i]; }
    static void store(int[] a, int i) { a[i] = i; }
    static long loadLong(long[] a, int i) { return a[i]; }
    static byte loadByte(byte[] a, int i) { return a[i]; }
    static void storeChar(char[] a, int i) { a[i] = 'x'; }
    static Object loadObject(Object[] a, int i) { return a[i]; }
    static void storeDouble(double[] a, int i) { a[i] = 1.5; }
    static int[] make(int n) { return new int[n]; }
    static String[] makeStrings(int n) { return new String[n]; }
    static int[][] makeGrid(int rows, int columns) { return new int[rows][columns]; }
    static native int unbound(int x, String[] names, long[][] table, double d);
    native Object[] unboundHere();
    static int callUnbound() { return unbound(1, null, null, 2.0); }
    static int area(FaultShape s) { return s.area(); }

    static final int CASES = 15;

    // The text of the fault of case c in round k.
    static String text(FaultTexts self, int c, int k) {
        try {
            switch (c) {
                case 0: load(new int[3], 5 + k); break;
                case 1: load(new int[3], -1 - k); break;
                case 2: store(new int[4], 4); break;
                case 3: loadLong(new long[2], 7); break;
                case 4: loadByte(new byte[1], 1); break;
                case 5: storeChar(new char[0], 0); break;
                case 6: loadObject(new Object[5], 9); break;
                case 7: storeDouble(new double[3], -2); break;
                case 8: make(-3 - k); break;
                case 9: makeStrings(-4); break;
                case 10: makeGrid(2, -5); break;
                case 11: makeGrid(-6, 2); break;
                case 12: callUnbound(); break;
                case 13: self.unboundHere(); break;
                default: area(new FaultSquare()); break;
            }
            return "no fault";
        } catch (Throwable t) {
            return t.getClass().getName() + ": " + t.getMessage();
        }
    }

    public static void main(String[] args) {
        final int rounds = 6000;
        FaultTexts self = new FaultTexts();
        for (int round = 0; round < rounds; round++)
            for (int c = 0; c < CASES; c++) {
                String t = text(self, c, round % 3);
                if (round < 3 || round == rounds - 1) System.out.println(round + " " + t);
            }
    }
}
