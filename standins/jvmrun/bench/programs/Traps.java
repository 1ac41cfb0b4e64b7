// Exceptions the machine raises, thrown and caught: division by zero, a
// null receiver, an index out of bounds, a bad cast and a bad number.
public class Traps {
    static int divide(int a, int b) { return a / b; }

    static int length(String s) { return s.length(); }

    static int element(int[] a, int i) { return a[i]; }

    static String cast(Object o) { return (String) o; }

    public static void main(String[] args) {
        int n = args.length > 0 ? Integer.parseInt(args[0]) : 300;
        int[] counts = new int[5];
        int[] data = new int[4];
        Object boxed = Integer.valueOf(7);
        long sum = 0;
        for (int i = 0; i < n; i++) {
            try {
                sum += divide(i, i % 4);
            } catch (ArithmeticException e) {
                counts[0]++;
            }
            try {
                sum += length(i % 3 == 0 ? null : "abc");
            } catch (NullPointerException e) {
                counts[1]++;
            }
            try {
                sum += element(data, i % 6);
            } catch (ArrayIndexOutOfBoundsException e) {
                counts[2]++;
            }
            try {
                sum += cast(i % 5 == 0 ? boxed : "x").length();
            } catch (ClassCastException e) {
                counts[3]++;
            }
            try {
                sum += Integer.parseInt(i % 7 == 0 ? "7x" : "7");
            } catch (NumberFormatException e) {
                counts[4]++;
            }
        }
        System.out.println("sum " + sum);
        for (int i = 0; i < counts.length; i++) System.out.println("trap " + i + " caught " + counts[i]);
    }
}
