// Number and text formatting: printing of every primitive, String.format,
// StringBuilder editing, parsing and conversions.
public class Formatting {
    public static void main(String[] args) {
        byte b = -12;
        short s = 31000;
        char c = 'q';
        long big = 9007199254740993L;
        float f = 1.1f;
        System.out.println(b);
        System.out.println(s);
        System.out.println(c);
        System.out.println(123456);
        System.out.println(big);
        System.out.println(f);
        System.out.println(true);
        System.out.println(0.1 + 0.2);
        System.out.println(1.0 / 3);
        System.out.println(100.0);
        System.out.println(1e7);
        System.out.println(1.5e-5);
        System.out.println(-0.0);
        System.out.println(Double.NaN + " " + Double.POSITIVE_INFINITY + " " + Float.MIN_VALUE);
        System.out.println(Long.MIN_VALUE + " " + Integer.MAX_VALUE);
        System.out.println((float) Math.PI + " " + Math.E);
        char[] hello = { 'h', 'i' };
        System.out.println(hello);
        System.out.print("no newline ");
        System.out.print(42L);
        System.out.println();

        System.out.println(String.format("|%5d|%-5d|%05d|%x|%X|%o|", 42, 42, 42, 255, 255, 8));
        System.out.println(String.format("|%8.3f|%-8.2f|%.0f|%.1f|%,d|%+d|", Math.PI, 2.5, 2.5, 0.05, 1234567, 7));
        System.out.println(String.format("|%s|%10s|%-10s|%.3s|%c|%b|%%|", "abc", "right", "left", "truncate", 'z', null));
        System.out.println(String.format("%e %.2e %08.2f %(d %x", 12345.678, 0.000123, -3.14159, -15, -1));
        System.out.println(String.format("%2$s %1$s", "world", "hello"));
        System.out.println(String.format("%.2f %.2f %.3f %.1f", 1.005, 0.125, 999.9996, 0.95));

        StringBuilder sb = new StringBuilder("hello world");
        sb.insert(0, '[').append(']').setCharAt(1, 'H');
        sb.replace(7, 12, "WORLD").deleteCharAt(6);
        System.out.println(sb + " " + sb.length() + " " + sb.indexOf("WORLD"));
        System.out.println(sb.reverse());
        System.out.println(new StringBuilder().append(1).append('+').append(2.5f).append('=').append(3.5).append(true));

        String text = "  The Quick Brown Fox  ";
        System.out.println("[" + text.trim() + "] " + text.trim().toUpperCase() + " " + text.trim().toLowerCase());
        System.out.println(text.indexOf("Quick") + " " + text.lastIndexOf('o') + " " + text.contains("Fox") + " "
                           + text.trim().startsWith("The") + " " + text.trim().endsWith("Fox"));
        System.out.println("a,b,,c,".split(",").length + " " + String.join("|", "a,b,,c,".split(",")));
        System.out.println("x1y22z333".replaceAll("[0-9]+", "#") + " " + "2024-01-15".matches("\\d{4}-\\d{2}-\\d{2}"));
        System.out.println("banana".replace('a', 'o') + " " + "banana".replace("an", "AN") + " " + "Mississippi".indexOf("ss", 3));
        System.out.println("apple".compareTo("apricot") + " " + "Hello".equalsIgnoreCase("hELLO") + " " + "abc".hashCode());

        System.out.println(Integer.parseInt("-2147483648") + " " + Integer.parseInt("ff", 16) + " " + Long.parseLong("123456789012"));
        System.out.println(Double.parseDouble("3.25e2") + " " + Float.parseFloat("0.1") + " " + Boolean.parseBoolean("TRUE"));
        System.out.println(Integer.toBinaryString(42) + " " + Integer.toHexString(-1) + " " + Long.toHexString(255L) + " "
                           + Integer.toString(255, 36) + " " + Integer.toOctalString(64));
        System.out.println(Integer.bitCount(255) + " " + Integer.reverse(1) + " " + Long.numberOfTrailingZeros(64)
                           + " " + Integer.highestOneBit(100));
        System.out.println(Character.isLetter('x') + " " + Character.isDigit('7') + " " + Character.toUpperCase('m')
                           + " " + Character.getNumericValue('9') + " " + (int) Character.forDigit(11, 16));
        System.out.println(Math.abs(-7) + " " + Math.max(3L, 9L) + " " + Math.min(-0.0, 0.0) + " " + Math.sqrt(2)
                           + " " + Math.pow(2, 10) + " " + Math.round(2.5) + " " + Math.round(-2.5) + " " + Math.floorMod(-7, 3));
        System.out.println(Math.floor(-1.5) + " " + Math.ceil(-1.5) + " " + Math.hypot(3, 4) + " " + Math.cbrt(27));
        Integer boxed = 127, same = 127, large = 1000, other = 1000;
        System.out.println((boxed == same) + " " + large.equals(other) + " " + (large.intValue() == other.intValue()));
        long sum = 0;
        for (int i = 0; i < 100; i++) sum += (long) i * i;
        System.out.println("sum of squares: " + sum + ", as double " + (double) sum / 7);
        System.out.println((int) 3.99 + " " + (int) -3.99 + " " + (long) 1e19 + " " + (int) Double.NaN + " " + (char) 65 + " " + (byte) 200);
    }
}
