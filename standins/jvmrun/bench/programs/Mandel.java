// The Mandelbrot set as a bitmap: a double-precision inner loop, a
// compare that ends it, and bits packed eight to a byte (x % 8).
public class Mandel {
    public static void main(String[] args) {
        int size = args.length > 0 ? Integer.parseInt(args[0]) : 120;
        int bits = 0, inside = 0, hash = 0;
        for (int y = 0; y < size; y++) {
            double ci = 2.0 * y / size - 1.0;
            for (int x = 0; x < size; x++) {
                double cr = 2.0 * x / size - 1.5;
                double zr = 0, zi = 0, tr = 0, ti = 0;
                int i = 0;
                for (; i < 50 && tr + ti <= 4.0; i++) {
                    zi = 2.0 * zr * zi + ci;
                    zr = tr - ti + cr;
                    tr = zr * zr;
                    ti = zi * zi;
                }
                bits = bits << 1 | (i == 50 ? 1 : 0);
                if (i == 50) inside++;
                if (x % 8 == 7) {
                    hash = hash * 31 + bits;
                    bits = 0;
                }
            }
        }
        System.out.println("inside " + inside + " hash " + hash);
    }
}
