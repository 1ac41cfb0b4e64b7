package java.util;

// Sorting, searching, filling, copying and printing of arrays. Primitive
// arrays sort by a quicksort (floating values in the order of
// Double.compare: -0.0 before 0.0, NaN last); object arrays by a stable
// merge sort.
public final class Arrays {
    private Arrays() {}

    static void checkRange(int length, int from, int to) {
        if (from > to) throw new IllegalArgumentException("fromIndex(" + from + ") > toIndex(" + to + ")");
        if (from < 0) throw new ArrayIndexOutOfBoundsException("Array index out of range: " + from);
        if (to > length) throw new ArrayIndexOutOfBoundsException("Array index out of range: " + to);
    }
    static native Object[] newArrayLike(Object[] model, int length);
    static native Object[] newArrayOf(Class<?> arrayClass, int length);
    public static void sort(int[] a) { sort(a, 0, a.length); }
    public static void sort(int[] a, int from, int to) {
        checkRange(a.length, from, to);
        quicksort(a, from, to - 1);
    }
    private static void quicksort(int[] a, int lo, int hi) {
        while (hi - lo > 16) {
            int pivot = a[(lo + hi) >>> 1];
            int i = lo, j = hi;
            while (i <= j) {
                while (a[i] < pivot) i++;
                while (pivot < a[j]) j--;
                if (i <= j) { int x = a[i]; a[i] = a[j]; a[j] = x; i++; j--; }
            }
            if (j - lo < hi - i) { quicksort(a, lo, j); lo = i; }
            else { quicksort(a, i, hi); hi = j; }
        }
        for (int i = lo + 1; i <= hi; i++) {
            int v = a[i];
            int j = i - 1;
            while (j >= lo && a[j] > v) { a[j + 1] = a[j]; j--; }
            a[j + 1] = v;
        }
    }
    public static int binarySearch(int[] a, int key) { return binarySearch(a, 0, a.length, key); }
    public static int binarySearch(int[] a, int from, int to, int key) {
        checkRange(a.length, from, to);
        int lo = from, hi = to - 1;
        while (lo <= hi) {
            int mid = (lo + hi) >>> 1;
            if (a[mid] < key) lo = mid + 1;
            else if (key < a[mid]) hi = mid - 1;
            else return mid;
        }
        return -(lo + 1);
    }
    public static void fill(int[] a, int v) { for (int i = 0; i < a.length; i++) a[i] = v; }
    public static void fill(int[] a, int from, int to, int v) {
        checkRange(a.length, from, to);
        for (int i = from; i < to; i++) a[i] = v;
    }
    public static int[] copyOf(int[] a, int length) {
        int[] r = new int[length];
        System.arraycopy(a, 0, r, 0, Math.min(a.length, length));
        return r;
    }
    public static int[] copyOfRange(int[] a, int from, int to) {
        if (from > to) throw new IllegalArgumentException(from + " > " + to);
        if (from < 0 || from > a.length) throw new ArrayIndexOutOfBoundsException("Array index out of range: " + from);
        int[] r = new int[to - from];
        System.arraycopy(a, from, r, 0, Math.min(a.length - from, to - from));
        return r;
    }
    public static String toString(int[] a) {
        if (a == null) return "null";
        if (a.length == 0) return "[]";
        StringBuilder sb = new StringBuilder("[");
        for (int i = 0; i < a.length; i++) {
            if (i > 0) sb.append(", ");
            sb.append(a[i]);
        }
        return sb.append(']').toString();
    }
    public static boolean equals(int[] a, int[] b) {
        if (a == b) return true;
        if (a == null || b == null || a.length != b.length) return false;
        for (int i = 0; i < a.length; i++) if (a[i] != b[i]) return false;
        return true;
    }
    public static int hashCode(int[] a) {
        if (a == null) return 0;
        int h = 1;
        for (int e : a) h = 31 * h + e;
        return h;
    }
    public static void sort(long[] a) { sort(a, 0, a.length); }
    public static void sort(long[] a, int from, int to) {
        checkRange(a.length, from, to);
        quicksort(a, from, to - 1);
    }
    private static void quicksort(long[] a, int lo, int hi) {
        while (hi - lo > 16) {
            long pivot = a[(lo + hi) >>> 1];
            int i = lo, j = hi;
            while (i <= j) {
                while (a[i] < pivot) i++;
                while (pivot < a[j]) j--;
                if (i <= j) { long x = a[i]; a[i] = a[j]; a[j] = x; i++; j--; }
            }
            if (j - lo < hi - i) { quicksort(a, lo, j); lo = i; }
            else { quicksort(a, i, hi); hi = j; }
        }
        for (int i = lo + 1; i <= hi; i++) {
            long v = a[i];
            int j = i - 1;
            while (j >= lo && a[j] > v) { a[j + 1] = a[j]; j--; }
            a[j + 1] = v;
        }
    }
    public static int binarySearch(long[] a, long key) { return binarySearch(a, 0, a.length, key); }
    public static int binarySearch(long[] a, int from, int to, long key) {
        checkRange(a.length, from, to);
        int lo = from, hi = to - 1;
        while (lo <= hi) {
            int mid = (lo + hi) >>> 1;
            if (a[mid] < key) lo = mid + 1;
            else if (key < a[mid]) hi = mid - 1;
            else return mid;
        }
        return -(lo + 1);
    }
    public static void fill(long[] a, long v) { for (int i = 0; i < a.length; i++) a[i] = v; }
    public static void fill(long[] a, int from, int to, long v) {
        checkRange(a.length, from, to);
        for (int i = from; i < to; i++) a[i] = v;
    }
    public static long[] copyOf(long[] a, int length) {
        long[] r = new long[length];
        System.arraycopy(a, 0, r, 0, Math.min(a.length, length));
        return r;
    }
    public static long[] copyOfRange(long[] a, int from, int to) {
        if (from > to) throw new IllegalArgumentException(from + " > " + to);
        if (from < 0 || from > a.length) throw new ArrayIndexOutOfBoundsException("Array index out of range: " + from);
        long[] r = new long[to - from];
        System.arraycopy(a, from, r, 0, Math.min(a.length - from, to - from));
        return r;
    }
    public static String toString(long[] a) {
        if (a == null) return "null";
        if (a.length == 0) return "[]";
        StringBuilder sb = new StringBuilder("[");
        for (int i = 0; i < a.length; i++) {
            if (i > 0) sb.append(", ");
            sb.append(a[i]);
        }
        return sb.append(']').toString();
    }
    public static boolean equals(long[] a, long[] b) {
        if (a == b) return true;
        if (a == null || b == null || a.length != b.length) return false;
        for (int i = 0; i < a.length; i++) if (a[i] != b[i]) return false;
        return true;
    }
    public static int hashCode(long[] a) {
        if (a == null) return 0;
        int h = 1;
        for (long e : a) h = 31 * h + Long.hashCode(e);
        return h;
    }
    public static void sort(short[] a) { sort(a, 0, a.length); }
    public static void sort(short[] a, int from, int to) {
        checkRange(a.length, from, to);
        quicksort(a, from, to - 1);
    }
    private static void quicksort(short[] a, int lo, int hi) {
        while (hi - lo > 16) {
            short pivot = a[(lo + hi) >>> 1];
            int i = lo, j = hi;
            while (i <= j) {
                while (a[i] < pivot) i++;
                while (pivot < a[j]) j--;
                if (i <= j) { short x = a[i]; a[i] = a[j]; a[j] = x; i++; j--; }
            }
            if (j - lo < hi - i) { quicksort(a, lo, j); lo = i; }
            else { quicksort(a, i, hi); hi = j; }
        }
        for (int i = lo + 1; i <= hi; i++) {
            short v = a[i];
            int j = i - 1;
            while (j >= lo && a[j] > v) { a[j + 1] = a[j]; j--; }
            a[j + 1] = v;
        }
    }
    public static int binarySearch(short[] a, short key) { return binarySearch(a, 0, a.length, key); }
    public static int binarySearch(short[] a, int from, int to, short key) {
        checkRange(a.length, from, to);
        int lo = from, hi = to - 1;
        while (lo <= hi) {
            int mid = (lo + hi) >>> 1;
            if (a[mid] < key) lo = mid + 1;
            else if (key < a[mid]) hi = mid - 1;
            else return mid;
        }
        return -(lo + 1);
    }
    public static void fill(short[] a, short v) { for (int i = 0; i < a.length; i++) a[i] = v; }
    public static void fill(short[] a, int from, int to, short v) {
        checkRange(a.length, from, to);
        for (int i = from; i < to; i++) a[i] = v;
    }
    public static short[] copyOf(short[] a, int length) {
        short[] r = new short[length];
        System.arraycopy(a, 0, r, 0, Math.min(a.length, length));
        return r;
    }
    public static short[] copyOfRange(short[] a, int from, int to) {
        if (from > to) throw new IllegalArgumentException(from + " > " + to);
        if (from < 0 || from > a.length) throw new ArrayIndexOutOfBoundsException("Array index out of range: " + from);
        short[] r = new short[to - from];
        System.arraycopy(a, from, r, 0, Math.min(a.length - from, to - from));
        return r;
    }
    public static String toString(short[] a) {
        if (a == null) return "null";
        if (a.length == 0) return "[]";
        StringBuilder sb = new StringBuilder("[");
        for (int i = 0; i < a.length; i++) {
            if (i > 0) sb.append(", ");
            sb.append(a[i]);
        }
        return sb.append(']').toString();
    }
    public static boolean equals(short[] a, short[] b) {
        if (a == b) return true;
        if (a == null || b == null || a.length != b.length) return false;
        for (int i = 0; i < a.length; i++) if (a[i] != b[i]) return false;
        return true;
    }
    public static int hashCode(short[] a) {
        if (a == null) return 0;
        int h = 1;
        for (short e : a) h = 31 * h + e;
        return h;
    }
    public static void sort(char[] a) { sort(a, 0, a.length); }
    public static void sort(char[] a, int from, int to) {
        checkRange(a.length, from, to);
        quicksort(a, from, to - 1);
    }
    private static void quicksort(char[] a, int lo, int hi) {
        while (hi - lo > 16) {
            char pivot = a[(lo + hi) >>> 1];
            int i = lo, j = hi;
            while (i <= j) {
                while (a[i] < pivot) i++;
                while (pivot < a[j]) j--;
                if (i <= j) { char x = a[i]; a[i] = a[j]; a[j] = x; i++; j--; }
            }
            if (j - lo < hi - i) { quicksort(a, lo, j); lo = i; }
            else { quicksort(a, i, hi); hi = j; }
        }
        for (int i = lo + 1; i <= hi; i++) {
            char v = a[i];
            int j = i - 1;
            while (j >= lo && a[j] > v) { a[j + 1] = a[j]; j--; }
            a[j + 1] = v;
        }
    }
    public static int binarySearch(char[] a, char key) { return binarySearch(a, 0, a.length, key); }
    public static int binarySearch(char[] a, int from, int to, char key) {
        checkRange(a.length, from, to);
        int lo = from, hi = to - 1;
        while (lo <= hi) {
            int mid = (lo + hi) >>> 1;
            if (a[mid] < key) lo = mid + 1;
            else if (key < a[mid]) hi = mid - 1;
            else return mid;
        }
        return -(lo + 1);
    }
    public static void fill(char[] a, char v) { for (int i = 0; i < a.length; i++) a[i] = v; }
    public static void fill(char[] a, int from, int to, char v) {
        checkRange(a.length, from, to);
        for (int i = from; i < to; i++) a[i] = v;
    }
    public static char[] copyOf(char[] a, int length) {
        char[] r = new char[length];
        System.arraycopy(a, 0, r, 0, Math.min(a.length, length));
        return r;
    }
    public static char[] copyOfRange(char[] a, int from, int to) {
        if (from > to) throw new IllegalArgumentException(from + " > " + to);
        if (from < 0 || from > a.length) throw new ArrayIndexOutOfBoundsException("Array index out of range: " + from);
        char[] r = new char[to - from];
        System.arraycopy(a, from, r, 0, Math.min(a.length - from, to - from));
        return r;
    }
    public static String toString(char[] a) {
        if (a == null) return "null";
        if (a.length == 0) return "[]";
        StringBuilder sb = new StringBuilder("[");
        for (int i = 0; i < a.length; i++) {
            if (i > 0) sb.append(", ");
            sb.append(a[i]);
        }
        return sb.append(']').toString();
    }
    public static boolean equals(char[] a, char[] b) {
        if (a == b) return true;
        if (a == null || b == null || a.length != b.length) return false;
        for (int i = 0; i < a.length; i++) if (a[i] != b[i]) return false;
        return true;
    }
    public static int hashCode(char[] a) {
        if (a == null) return 0;
        int h = 1;
        for (char e : a) h = 31 * h + e;
        return h;
    }
    public static void sort(byte[] a) { sort(a, 0, a.length); }
    public static void sort(byte[] a, int from, int to) {
        checkRange(a.length, from, to);
        quicksort(a, from, to - 1);
    }
    private static void quicksort(byte[] a, int lo, int hi) {
        while (hi - lo > 16) {
            byte pivot = a[(lo + hi) >>> 1];
            int i = lo, j = hi;
            while (i <= j) {
                while (a[i] < pivot) i++;
                while (pivot < a[j]) j--;
                if (i <= j) { byte x = a[i]; a[i] = a[j]; a[j] = x; i++; j--; }
            }
            if (j - lo < hi - i) { quicksort(a, lo, j); lo = i; }
            else { quicksort(a, i, hi); hi = j; }
        }
        for (int i = lo + 1; i <= hi; i++) {
            byte v = a[i];
            int j = i - 1;
            while (j >= lo && a[j] > v) { a[j + 1] = a[j]; j--; }
            a[j + 1] = v;
        }
    }
    public static int binarySearch(byte[] a, byte key) { return binarySearch(a, 0, a.length, key); }
    public static int binarySearch(byte[] a, int from, int to, byte key) {
        checkRange(a.length, from, to);
        int lo = from, hi = to - 1;
        while (lo <= hi) {
            int mid = (lo + hi) >>> 1;
            if (a[mid] < key) lo = mid + 1;
            else if (key < a[mid]) hi = mid - 1;
            else return mid;
        }
        return -(lo + 1);
    }
    public static void fill(byte[] a, byte v) { for (int i = 0; i < a.length; i++) a[i] = v; }
    public static void fill(byte[] a, int from, int to, byte v) {
        checkRange(a.length, from, to);
        for (int i = from; i < to; i++) a[i] = v;
    }
    public static byte[] copyOf(byte[] a, int length) {
        byte[] r = new byte[length];
        System.arraycopy(a, 0, r, 0, Math.min(a.length, length));
        return r;
    }
    public static byte[] copyOfRange(byte[] a, int from, int to) {
        if (from > to) throw new IllegalArgumentException(from + " > " + to);
        if (from < 0 || from > a.length) throw new ArrayIndexOutOfBoundsException("Array index out of range: " + from);
        byte[] r = new byte[to - from];
        System.arraycopy(a, from, r, 0, Math.min(a.length - from, to - from));
        return r;
    }
    public static String toString(byte[] a) {
        if (a == null) return "null";
        if (a.length == 0) return "[]";
        StringBuilder sb = new StringBuilder("[");
        for (int i = 0; i < a.length; i++) {
            if (i > 0) sb.append(", ");
            sb.append(a[i]);
        }
        return sb.append(']').toString();
    }
    public static boolean equals(byte[] a, byte[] b) {
        if (a == b) return true;
        if (a == null || b == null || a.length != b.length) return false;
        for (int i = 0; i < a.length; i++) if (a[i] != b[i]) return false;
        return true;
    }
    public static int hashCode(byte[] a) {
        if (a == null) return 0;
        int h = 1;
        for (byte e : a) h = 31 * h + e;
        return h;
    }
    public static void sort(double[] a) { sort(a, 0, a.length); }
    public static void sort(double[] a, int from, int to) {
        checkRange(a.length, from, to);
        quicksort(a, from, to - 1);
    }
    private static void quicksort(double[] a, int lo, int hi) {
        while (hi - lo > 16) {
            double pivot = a[(lo + hi) >>> 1];
            int i = lo, j = hi;
            while (i <= j) {
                while (Double.compare(a[i], pivot) < 0) i++;
                while (Double.compare(pivot, a[j]) < 0) j--;
                if (i <= j) { double x = a[i]; a[i] = a[j]; a[j] = x; i++; j--; }
            }
            if (j - lo < hi - i) { quicksort(a, lo, j); lo = i; }
            else { quicksort(a, i, hi); hi = j; }
        }
        for (int i = lo + 1; i <= hi; i++) {
            double v = a[i];
            int j = i - 1;
            while (j >= lo && Double.compare(a[j], v) > 0) { a[j + 1] = a[j]; j--; }
            a[j + 1] = v;
        }
    }
    public static int binarySearch(double[] a, double key) { return binarySearch(a, 0, a.length, key); }
    public static int binarySearch(double[] a, int from, int to, double key) {
        checkRange(a.length, from, to);
        int lo = from, hi = to - 1;
        while (lo <= hi) {
            int mid = (lo + hi) >>> 1;
            if (Double.compare(a[mid], key) < 0) lo = mid + 1;
            else if (Double.compare(key, a[mid]) < 0) hi = mid - 1;
            else return mid;
        }
        return -(lo + 1);
    }
    public static void fill(double[] a, double v) { for (int i = 0; i < a.length; i++) a[i] = v; }
    public static void fill(double[] a, int from, int to, double v) {
        checkRange(a.length, from, to);
        for (int i = from; i < to; i++) a[i] = v;
    }
    public static double[] copyOf(double[] a, int length) {
        double[] r = new double[length];
        System.arraycopy(a, 0, r, 0, Math.min(a.length, length));
        return r;
    }
    public static double[] copyOfRange(double[] a, int from, int to) {
        if (from > to) throw new IllegalArgumentException(from + " > " + to);
        if (from < 0 || from > a.length) throw new ArrayIndexOutOfBoundsException("Array index out of range: " + from);
        double[] r = new double[to - from];
        System.arraycopy(a, from, r, 0, Math.min(a.length - from, to - from));
        return r;
    }
    public static String toString(double[] a) {
        if (a == null) return "null";
        if (a.length == 0) return "[]";
        StringBuilder sb = new StringBuilder("[");
        for (int i = 0; i < a.length; i++) {
            if (i > 0) sb.append(", ");
            sb.append(a[i]);
        }
        return sb.append(']').toString();
    }
    public static boolean equals(double[] a, double[] b) {
        if (a == b) return true;
        if (a == null || b == null || a.length != b.length) return false;
        for (int i = 0; i < a.length; i++) if (Double.doubleToLongBits(a[i]) != Double.doubleToLongBits(b[i])) return false;
        return true;
    }
    public static int hashCode(double[] a) {
        if (a == null) return 0;
        int h = 1;
        for (double e : a) h = 31 * h + Double.hashCode(e);
        return h;
    }
    public static void sort(float[] a) { sort(a, 0, a.length); }
    public static void sort(float[] a, int from, int to) {
        checkRange(a.length, from, to);
        quicksort(a, from, to - 1);
    }
    private static void quicksort(float[] a, int lo, int hi) {
        while (hi - lo > 16) {
            float pivot = a[(lo + hi) >>> 1];
            int i = lo, j = hi;
            while (i <= j) {
                while (Float.compare(a[i], pivot) < 0) i++;
                while (Float.compare(pivot, a[j]) < 0) j--;
                if (i <= j) { float x = a[i]; a[i] = a[j]; a[j] = x; i++; j--; }
            }
            if (j - lo < hi - i) { quicksort(a, lo, j); lo = i; }
            else { quicksort(a, i, hi); hi = j; }
        }
        for (int i = lo + 1; i <= hi; i++) {
            float v = a[i];
            int j = i - 1;
            while (j >= lo && Float.compare(a[j], v) > 0) { a[j + 1] = a[j]; j--; }
            a[j + 1] = v;
        }
    }
    public static int binarySearch(float[] a, float key) { return binarySearch(a, 0, a.length, key); }
    public static int binarySearch(float[] a, int from, int to, float key) {
        checkRange(a.length, from, to);
        int lo = from, hi = to - 1;
        while (lo <= hi) {
            int mid = (lo + hi) >>> 1;
            if (Float.compare(a[mid], key) < 0) lo = mid + 1;
            else if (Float.compare(key, a[mid]) < 0) hi = mid - 1;
            else return mid;
        }
        return -(lo + 1);
    }
    public static void fill(float[] a, float v) { for (int i = 0; i < a.length; i++) a[i] = v; }
    public static void fill(float[] a, int from, int to, float v) {
        checkRange(a.length, from, to);
        for (int i = from; i < to; i++) a[i] = v;
    }
    public static float[] copyOf(float[] a, int length) {
        float[] r = new float[length];
        System.arraycopy(a, 0, r, 0, Math.min(a.length, length));
        return r;
    }
    public static float[] copyOfRange(float[] a, int from, int to) {
        if (from > to) throw new IllegalArgumentException(from + " > " + to);
        if (from < 0 || from > a.length) throw new ArrayIndexOutOfBoundsException("Array index out of range: " + from);
        float[] r = new float[to - from];
        System.arraycopy(a, from, r, 0, Math.min(a.length - from, to - from));
        return r;
    }
    public static String toString(float[] a) {
        if (a == null) return "null";
        if (a.length == 0) return "[]";
        StringBuilder sb = new StringBuilder("[");
        for (int i = 0; i < a.length; i++) {
            if (i > 0) sb.append(", ");
            sb.append(a[i]);
        }
        return sb.append(']').toString();
    }
    public static boolean equals(float[] a, float[] b) {
        if (a == b) return true;
        if (a == null || b == null || a.length != b.length) return false;
        for (int i = 0; i < a.length; i++) if (Float.floatToIntBits(a[i]) != Float.floatToIntBits(b[i])) return false;
        return true;
    }
    public static int hashCode(float[] a) {
        if (a == null) return 0;
        int h = 1;
        for (float e : a) h = 31 * h + Float.floatToIntBits(e);
        return h;
    }
    public static void fill(boolean[] a, boolean v) { for (int i = 0; i < a.length; i++) a[i] = v; }
    public static void fill(boolean[] a, int from, int to, boolean v) {
        checkRange(a.length, from, to);
        for (int i = from; i < to; i++) a[i] = v;
    }
    public static boolean[] copyOf(boolean[] a, int length) {
        boolean[] r = new boolean[length];
        System.arraycopy(a, 0, r, 0, Math.min(a.length, length));
        return r;
    }
    public static boolean[] copyOfRange(boolean[] a, int from, int to) {
        if (from > to) throw new IllegalArgumentException(from + " > " + to);
        if (from < 0 || from > a.length) throw new ArrayIndexOutOfBoundsException("Array index out of range: " + from);
        boolean[] r = new boolean[to - from];
        System.arraycopy(a, from, r, 0, Math.min(a.length - from, to - from));
        return r;
    }
    public static String toString(boolean[] a) {
        if (a == null) return "null";
        if (a.length == 0) return "[]";
        StringBuilder sb = new StringBuilder("[");
        for (int i = 0; i < a.length; i++) {
            if (i > 0) sb.append(", ");
            sb.append(a[i]);
        }
        return sb.append(']').toString();
    }
    public static boolean equals(boolean[] a, boolean[] b) {
        if (a == b) return true;
        if (a == null || b == null || a.length != b.length) return false;
        for (int i = 0; i < a.length; i++) if (a[i] != b[i]) return false;
        return true;
    }
    public static int hashCode(boolean[] a) {
        if (a == null) return 0;
        int h = 1;
        for (boolean e : a) h = 31 * h + (e ? 1231 : 1237);
        return h;
    }
    public static void fill(Object[] a, Object v) { for (int i = 0; i < a.length; i++) a[i] = v; }
    public static void fill(Object[] a, int from, int to, Object v) {
        checkRange(a.length, from, to);
        for (int i = from; i < to; i++) a[i] = v;
    }
    public static <T> T[] copyOf(T[] a, int length) {
        T[] r = (T[]) newArrayLike(a, length);
        System.arraycopy(a, 0, r, 0, Math.min(a.length, length));
        return r;
    }
    public static <T, U> T[] copyOf(U[] a, int length, Class<? extends T[]> type) {
        T[] r = (T[]) newArrayOf(type, length);
        System.arraycopy(a, 0, r, 0, Math.min(a.length, length));
        return r;
    }
    public static <T> T[] copyOfRange(T[] a, int from, int to) {
        if (from > to) throw new IllegalArgumentException(from + " > " + to);
        if (from < 0 || from > a.length) throw new ArrayIndexOutOfBoundsException("Array index out of range: " + from);
        T[] r = (T[]) newArrayLike(a, to - from);
        System.arraycopy(a, from, r, 0, Math.min(a.length - from, to - from));
        return r;
    }
    public static String toString(Object[] a) {
        if (a == null) return "null";
        if (a.length == 0) return "[]";
        StringBuilder sb = new StringBuilder("[");
        for (int i = 0; i < a.length; i++) {
            if (i > 0) sb.append(", ");
            sb.append(String.valueOf(a[i]));
        }
        return sb.append(']').toString();
    }
    public static String deepToString(Object[] a) {
        if (a == null) return "null";
        StringBuilder sb = new StringBuilder("[");
        for (int i = 0; i < a.length; i++) {
            if (i > 0) sb.append(", ");
            Object e = a[i];
            if (e instanceof Object[]) sb.append(deepToString((Object[]) e));
            else if (e instanceof int[]) sb.append(toString((int[]) e));
            else if (e instanceof long[]) sb.append(toString((long[]) e));
            else if (e instanceof double[]) sb.append(toString((double[]) e));
            else if (e instanceof char[]) sb.append(toString((char[]) e));
            else if (e instanceof boolean[]) sb.append(toString((boolean[]) e));
            else if (e instanceof float[]) sb.append(toString((float[]) e));
            else if (e instanceof byte[]) sb.append(toString((byte[]) e));
            else if (e instanceof short[]) sb.append(toString((short[]) e));
            else sb.append(String.valueOf(e));
        }
        return sb.append(']').toString();
    }
    public static boolean equals(Object[] a, Object[] b) {
        if (a == b) return true;
        if (a == null || b == null || a.length != b.length) return false;
        for (int i = 0; i < a.length; i++) if (!Objects.equals(a[i], b[i])) return false;
        return true;
    }
    public static int hashCode(Object[] a) {
        if (a == null) return 0;
        int h = 1;
        for (Object e : a) h = 31 * h + (e == null ? 0 : e.hashCode());
        return h;
    }
    public static void sort(Object[] a) { sort(a, 0, a.length, null); }
    public static void sort(Object[] a, int from, int to) { sort(a, from, to, null); }
    public static <T> void sort(T[] a, Comparator<? super T> c) { sort(a, 0, a.length, c); }
    public static <T> void sort(T[] a, int from, int to, Comparator<? super T> c) {
        checkRange(a.length, from, to);
        Object[] work = new Object[to - from];
        mergeSort(a, work, from, to, (Comparator<Object>) c);
    }
    private static int order(Object a, Object b, Comparator<Object> c) {
        return c != null ? c.compare(a, b) : ((Comparable<Object>) a).compareTo(b);
    }
    // Sorts a[from, to) keeping equal elements in their order.
    private static void mergeSort(Object[] a, Object[] work, int from, int to, Comparator<Object> c) {
        if (to - from < 8) {
            for (int i = from + 1; i < to; i++) {
                Object v = a[i];
                int j = i - 1;
                while (j >= from && order(a[j], v, c) > 0) { a[j + 1] = a[j]; j--; }
                a[j + 1] = v;
            }
            return;
        }
        int mid = (from + to) >>> 1;
        mergeSort(a, work, from, mid, c);
        mergeSort(a, work, mid, to, c);
        if (order(a[mid - 1], a[mid], c) <= 0) return;
        System.arraycopy(a, from, work, 0, mid - from);
        int i = 0, iEnd = mid - from, j = mid, k = from;
        while (i < iEnd && j < to) a[k++] = order(a[j], work[i], c) < 0 ? a[j++] : work[i++];
        while (i < iEnd) a[k++] = work[i++];
    }
    public static int binarySearch(Object[] a, Object key) { return binarySearch(a, key, null); }
    public static <T> int binarySearch(T[] a, T key, Comparator<? super T> c) {
        int lo = 0, hi = a.length - 1;
        while (lo <= hi) {
            int mid = (lo + hi) >>> 1;
            int r = order(a[mid], key, (Comparator<Object>) c);
            if (r < 0) lo = mid + 1;
            else if (r > 0) hi = mid - 1;
            else return mid;
        }
        return -(lo + 1);
    }
    public static <T> List<T> asList(T... a) { return new FixedList<T>(a); }

    // The list view of an array: elements can be replaced, not added or removed.
    private static final class FixedList<E> extends AbstractList<E> implements RandomAccess, java.io.Serializable {
        private final E[] a;
        FixedList(E[] a) { this.a = Objects.requireNonNull(a); }
        public int size() { return a.length; }
        public E get(int index) { return a[index]; }
        public E set(int index, E element) { E old = a[index]; a[index] = element; return old; }
        public Object[] toArray() { return copyOf(a, a.length, Object[].class); }
        public void sort(Comparator<? super E> c) { Arrays.sort(a, c); }
    }
}
