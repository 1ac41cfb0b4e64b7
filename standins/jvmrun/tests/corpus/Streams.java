import java.io.BufferedOutputStream;
import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.OutputStream;
import java.io.PrintStream;
import java.text.DecimalFormat;
import java.text.NumberFormat;

// Output the way benchmark programs write it: bytes through buffered
// streams, lines of a fasta-like generator, numbers by digit patterns, and
// the class constants, enum look-ups and roundings of their main loops.
public class Streams {
    enum Base { A, C, G, T }

    static final byte[] ALPHABET = "ACGT".getBytes();

    // A line-wrapped random sequence, written as bytes.
    static void sequence(OutputStream out, int length, int seed) throws IOException {
        byte[] line = new byte[61];
        int state = seed;
        for (int done = 0; done < length; ) {
            int n = Math.min(60, length - done);
            for (int i = 0; i < n; i++) {
                state = (state * 3877 + 29573) % 139968;
                line[i] = ALPHABET[state * 4 / 139968];
            }
            line[n] = '\n';
            out.write(line, 0, n + 1);
            done += n;
        }
    }

    static double rounded(double x) { return Math.floor(x * 4) / 4 + Math.ceil(x) - Math.floor(x); }

    public static void main(String[] args) throws IOException {
        BufferedOutputStream buffered = new BufferedOutputStream(System.out, 256);
        buffered.write(">ONE sequence\n".getBytes());
        sequence(buffered, 250, 42);
        buffered.flush();

        ByteArrayOutputStream collected = new ByteArrayOutputStream();
        PrintStream into = new PrintStream(collected);
        into.print("collected ");
        into.println(12345);
        into.printf("%05d|%-4s|%.3f%n", 42, "ab", 2.0 / 3);
        into.flush();
        System.out.write(collected.toByteArray(), 0, collected.size());
        System.out.print(collected.size() + " bytes: " + collected.toString());
        byte[] raw = {'r', 'a', 'w', ' ', 'b', 'y', 't', 'e', 's', '\n'};
        System.out.write(raw, 4, 6);
        System.out.write('!');
        System.out.write('\n');
        System.out.flush();
        try {
            System.out.write(raw, 8, 5);
        } catch (IndexOutOfBoundsException e) {
            System.out.println("out of range");
        }

        String[] patterns = {"0.00", "#,##0.00", "#.##", "000", "#,###", "0.###", "00.0#", "0%", "#,##0.0;(#,##0.0)", "'#'0"};
        double[] values = {0, 0.5, 0.125, 2.675, 1234567.891, -42.5, 0.005, 99.995, -0.001, 1e-7};
        for (String p : patterns) {
            DecimalFormat f = new DecimalFormat(p);
            StringBuilder sb = new StringBuilder(p).append(':');
            for (double v : values) sb.append(' ').append(f.format(v));
            sb.append(' ').append(f.format(-1234567L));
            System.out.println(sb);
        }
        NumberFormat standard = NumberFormat.getInstance();
        System.out.println(standard.format(9876543.21049) + " " + standard.format(7L) + " "
                           + NumberFormat.getPercentInstance().format(0.256));
        DecimalFormat two = new DecimalFormat("0.00");
        two.setMinimumFractionDigits(3);
        two.setMaximumFractionDigits(4);
        System.out.println(two.format(Math.PI) + " " + two.format(2.5));

        System.out.println(Streams.class.getName() + " " + Base.class.getName());
        int total = 0;
        for (String name : new String[] {"G", "T", "A", "C", "G"}) total = total * 4 + Base.valueOf(name).ordinal();
        System.out.println("bases " + total);
        try {
            Base.valueOf("U");
        } catch (IllegalArgumentException e) {
            System.out.println(e.getMessage());
        }
        double sum = 0;
        for (int i = -40; i < 40; i++) sum += rounded(i * 0.37);
        System.out.println("rounded " + sum);
    }
}
